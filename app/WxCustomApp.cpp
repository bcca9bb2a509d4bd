#include "app/WxCustomApp.h"

#include "app/WxCustomFrame.h"

#include <wx/msgdlg.h>

#include <stdexcept>

wxIMPLEMENT_APP_NO_MAIN(WxCustomApp);

WxCustomApp::~WxCustomApp() = default;

bool WxCustomApp::OnInit()
{
    try {
        frame = new WxCustomFrame(wxString::FromUTF8("Kettlewright"));
    } catch (const std::runtime_error& error) {
        frame = nullptr;
        const wxString message =
            wxString::FromUTF8("Error encountered trying to create the Vulkan canvas:\n") +
            wxString::FromUTF8(error.what());
        wxMessageBox(message, wxString::FromUTF8("Vulkan Error"), wxOK | wxCENTRE, nullptr);
        return false;
    }
    frame->Show(true);
    return true;
}

bool WxCustomApp::OnExceptionInMainLoop()
{
    failFatally(std::current_exception());
    return true;
}

void WxCustomApp::OnUnhandledException()
{
    if (fatalError != nullptr) {
        *fatalError = std::current_exception();
    }
}

void WxCustomApp::failFatally(std::exception_ptr error)
{
    if (fatalError != nullptr && !*fatalError) {
        *fatalError = error;
    }
    ExitMainLoop();
}
