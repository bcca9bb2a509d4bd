#pragma once

#include <functional>
#include <string>
#include <vector>

// What the preloaded dialog closer writes on standard error at exit about the validation layer.
constexpr const char* kValidationReport = "kw-validation: ";

// One run of the real program in a run directory of its own, with validation on and its message
// boxes answered by the preloaded dialog closer.
struct ProgramRun {
    // The executable started in place; empty (the default): a copy of the built program inside the
    // run directory, so that it finds exactly the run files chosen below, wherever it looks.
    std::string program;
    // Run-time files copied from the build's run directory, relative to it (e.g. "Shaders/Triangle-vert.spv").
    std::vector<std::string> files;
    // Extra environment entries (NAME=value). Unless given here, XDG_STATE_HOME and XDG_CONFIG_HOME
    // are fresh folders of the run's own, so that no run sees another's recovery copies or settings.
    std::vector<std::string> environment;
    // Called before the program starts, with the run directory; may write or spoil files.
    std::function<void(const std::string& runDirectory)> beforeStart;
    // Command-line arguments after the program's name.
    std::vector<std::string> arguments;
    // The title by which the main window is recognised on screen.
    std::string windowTitle = "Kettlewright";
    // Called once the main window is on screen, with the run directory; may change files or the window.
    std::function<void(const std::string& runDirectory)> whileRunning;
    // Sent to the program once whileRunning returns (SIGKILL for a crash); 0 for none.
    int signalAfterWhileRunning = 0;
    // The program is ended after this long if it has not ended by itself.
    int timeoutSeconds = 90;

    struct Result {
        int exitCode = -1;
        bool timedOut = false;
        std::string standardOutput;
        std::string standardError;
        // The layer's messages; a note instead when the program loaded Vulkan without the layer.
        std::string validationMessages;
        // "title|text" of every message box, in order.
        std::vector<std::string> dialogs;
        // The working directory the program ran in.
        std::string runDirectory;
    };

    Result run() const;

    // All run-time files of the program.
    static std::vector<std::string> allFiles();
};

// Runs a shell command line and returns its exit code.
int runCommand(const std::string& command);
