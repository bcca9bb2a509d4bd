/*
 * Runs a program as a child process in a fresh directory and gathers its exit code, output,
 * dialogs and validation messages. Files are copied first, then beforeStart may change them, then
 * the child is spawned with an adjusted environment and its output streams sent to files. While it
 * runs, a callback may act on its window, after which a polling wait bounds how long it may go on.
 * The preloaded library reports dialogs and the state of the validation layer on the child's
 * standard error, which is searched once the child has ended.
 */
#include "tests/support/ProgramRun.h"

#include "tests/support/TextFile.h"
#include "tests/support/ValidationLog.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

constexpr const char* kDialogPrefix = "kw-dialog: ";

// Undoes the one-line form the preload writes: "kw-dialog: Error|No file\nTry again" loses its
// prefix and gets a real line break for the backslash-n. Title and text stay joined by the bar.
std::vector<std::string> dialogLines(const std::string& standardError)
{
    std::vector<std::string> dialogs;
    std::istringstream lines(standardError);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(kDialogPrefix, 0) != 0) {
            continue;
        }
        std::string dialog = line.substr(std::string(kDialogPrefix).size());
        for (std::size_t at = dialog.find("\\n"); at != std::string::npos; at = dialog.find("\\n", at + 1)) {
            dialog.replace(at, 2, "\n");
        }
        dialogs.push_back(dialog);
    }
    return dialogs;
}

} // namespace

// Gives the shell's exit code, or -1 when the shell was ended by a signal or could not be started.
int runCommand(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ProgramRun::allFiles()
{
    return {"Shaders/Triangle-vert.spv", "Shaders/Triangle-frag.spv", "Shaders/Shading-vert.spv",
            "Shaders/Shading-frag.spv", "Shaders/Handle-vert.spv", "Shaders/Handle-frag.spv",
            "Shaders/Line-vert.spv", "Shaders/Line-frag.spv", "Textures/diff.jpg"};
}

ProgramRun::Result ProgramRun::run() const
{
    namespace fs = std::filesystem;
    const std::string runDirectory = makeTemporaryDirectory();
    for (const std::string& file : files) {
        fs::create_directories(fs::path(runDirectory) / fs::path(file).parent_path());
        fs::copy_file(fs::path(KW_RUN_DIR) / file, fs::path(runDirectory) / file);
    }
    std::string executable = program;
    // With no program named, the built one is copied in beside its files and runs from there; a
    // named program runs from where it lies.
    if (executable.empty()) {
        executable = runDirectory + "/" + fs::path(KW_PROGRAM).filename().string();
        fs::copy_file(KW_PROGRAM, executable);
    }
    if (beforeStart) {
        beforeStart(runDirectory);
    }
    const ValidationLog validation(makeTemporaryDirectory());
    const std::string outPath = runDirectory + "/stdout.txt";
    const std::string errPath = runDirectory + "/stderr.txt";

    // The inherited environment, with the run's own entries replacing any of the same name.
    std::vector<std::string> overrides{"LD_PRELOAD=" KW_PRELOAD,
                                       "VK_LAYER_SETTINGS_PATH=" + validation.directory,
                                       "VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation",
                                       "VK_ICD_FILENAMES=/usr/share/vulkan/icd.d/lvp_icd.x86_64.json"};
    const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    // Fresh directories keep the settings and state saved by one run out of the next. A caller
    // that names its own can let several runs share them.
    for (const char* variable : {"XDG_STATE_HOME", "XDG_CONFIG_HOME"}) {
        const bool given = std::any_of(environment.begin(), environment.end(),
                                       [&](const std::string& own) { return name(own) == variable; });
        if (!given) {
            overrides.push_back(std::string(variable) + "=" + makeTemporaryDirectory());
        }
    }
    overrides.insert(overrides.end(), environment.begin(), environment.end());
    std::vector<std::string> environmentEntries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string inherited(*entry);
        const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                          [&](const std::string& own) { return name(own) == name(inherited); });
        if (!replaced) {
            environmentEntries.push_back(inherited);
        }
    }
    environmentEntries.insert(environmentEntries.end(), overrides.begin(), overrides.end());
    // These pointers reach into the strings of environmentEntries, so that vector must stay
    // unchanged until the spawn. The same holds for argv with words and executable.
    std::vector<char*> envp;
    for (std::string& entry : environmentEntries) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Relative paths such as "Shaders/Line-vert.spv" then resolve to the copies. The change comes
    // before the program is executed, so a relative program path would be looked up from there as
    // well.
    posix_spawn_file_actions_addchdir_np(&actions, runDirectory.c_str());
    std::vector<std::string> words = arguments;
    std::vector<char*> argv {executable.data()};
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    result.runDirectory = runDirectory;
    // When the spawn fails, only runDirectory is filled in and the other fields keep their initial
    // values.
    if (posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);

    if (whileRunning) {
        // Waits up to 60 seconds for a visible window with this title. If none appears,
        // whileRunning is skipped, but a requested signal is still sent.
        const int found = runCommand("timeout 60 xdotool search --sync --onlyvisible --name '^" + windowTitle +
                                     "$' >/dev/null 2>&1");
        if (found == 0) {
            whileRunning(runDirectory);
        }
        if (signalAfterWhileRunning != 0) {
            kill(pid, signalAfterWhileRunning);
        }
    }

    // The limit starts counting only now, so time spent in whileRunning does not use it up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    // With WNOHANG the call returns 0 as long as the child is still running.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            // SIGKILL cannot be ignored, so this blocking wait ends soon; it collects the child
            // and its final status.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal, the kill at the time limit included, is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.standardOutput = readText(outPath);
    result.standardError = readText(errPath);
    result.validationMessages = validation.contents();
    // Added to the messages so that a test that only expects none also fails when the layer was
    // absent.
    if (result.standardError.find(std::string(kValidationReport) + "absent") != std::string::npos) {
        result.validationMessages += "the program ran without the validation layer\n";
    }
    result.dialogs = dialogLines(result.standardError);
    return result;
}
