#include "app/WxCustomApp.h"

#include "app/PathText.h"
#include "app/WxCustomFrame.h"
#include "model/TeapotProperties.h"

#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <memory>
#include <stdexcept>

wxIMPLEMENT_APP_NO_MAIN(WxCustomApp);

namespace {

constexpr const char* kUnknownError = "unknown error (not a std::exception)";
// The configuration (recent designs, the last export) is kept as $XDG_CONFIG_HOME/kettlewright.conf.
constexpr const char* kAppName = "kettlewright";

} // namespace

WxCustomApp::~WxCustomApp() = default;

bool WxCustomApp::OnInit()
{
    SetAppName(kAppName);
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    if (!refusedDesign.empty()) {
        wxMessageBox(pathText(refusedDesign), kDesignNotOpenedCaption, wxOK | wxICON_ERROR | wxCENTRE, nullptr);
        return false;
    }
    try {
        frame = new WxCustomFrame(wxString::FromUTF8("Kettlewright"));
    } catch (...) {
        frame = nullptr;
        const std::exception_ptr error = std::current_exception();
        // No main loop runs yet: the box is shown here, and the toolkit ends without one.
        showErrorBox(kVulkanErrorCaption, kVulkanErrorPrefix + errorText(error));
        if (fatalError != nullptr) {
            *fatalError = error;
        }
        return false;
    }
    frame->Show(true);
    return true;
}

const DesignGeneration& WxCustomApp::generate()
{
    const std::shared_ptr<TeapotProperties> properties = TeapotProperties::instance();
    generation = DesignGeneration::printed(*properties);
    return generation;
}

void WxCustomApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const
{
    try {
        wxApp::CallEventHandler(handler, functor, event);
    } catch (...) {
        // The toolkit's dispatch is const; the fatal path changes the application's state.
        const_cast<WxCustomApp*>(this)->failFatally(std::current_exception());
    }
}

bool WxCustomApp::OnExceptionInMainLoop()
{
    failFatally(std::current_exception());
    // The loop goes on only to show the box; failFatally ends it afterwards.
    return true;
}

void WxCustomApp::OnUnhandledException()
{
    if (fatalError != nullptr && !*fatalError) {
        *fatalError = std::current_exception();
    }
}

void WxCustomApp::failFatally(std::exception_ptr error, const std::string& caption, const std::string& text)
{
    if (failed() || fatalError == nullptr) {
        return;
    }
    *fatalError = error;
    if (frame == nullptr) {
        ExitMainLoop();
        return;
    }
    // After the current event: the failing handler may be deep inside the renderer or a paint.
    const std::string boxText = text.empty() ? errorText(error) : text;
    CallAfter([this, caption, boxText] {
        showErrorBox(caption, boxText);
        ExitMainLoop();
    });
}

std::string WxCustomApp::errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        return kUnknownError;
    }
}

void WxCustomApp::showErrorBox(const std::string& caption, const std::string& text)
{
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), wxOK | wxCENTRE, nullptr);
}
