#include "app/SolidExportProgress.h"

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>

#include <wx/progdlg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>

namespace {

constexpr const char* kMessage = "Making the teapot one solid and writing it…";
constexpr int kSteps = 1000;
// How often the dialog shows the progress and looks at its Cancel button.
constexpr auto kRefresh = std::chrono::milliseconds(40);

// OpenCASCADE's algorithms report their position and ask whether to stop, from their own threads.
class Indicator : public Message_ProgressIndicator {
public:
    std::atomic<bool> cancelled {false};
    std::atomic<double> position {0.0};

    Standard_Boolean UserBreak() override { return cancelled.load(); }
    void Show(const Message_ProgressScope&, const Standard_Boolean) override { position.store(GetPosition()); }
};

} // namespace

SolidExporter::Result SolidExportProgress::run(wxWindow* parent, const std::vector<Vertex>& patchPoints,
                                               const ExportFormat& format, const SolidOptions& options,
                                               const std::string& path)
{
    const Handle(Indicator) indicator = new Indicator();
    wxProgressDialog dialog(kTitle, kMessage, kSteps, parent, wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
    std::future<SolidExporter::Result> writing = std::async(std::launch::async, [&] {
        return SolidExporter::exportTo(patchPoints, format, options, path, indicator->Start());
    });
    while (writing.wait_for(kRefresh) != std::future_status::ready) {
        // The last step is left for the end: the dialog closes itself there.
        const int step = std::min(static_cast<int>(indicator->position.load() * kSteps), kSteps - 1);
        if (!dialog.Update(step)) {
            indicator->cancelled.store(true);
        }
    }
    return writing.get();
}
