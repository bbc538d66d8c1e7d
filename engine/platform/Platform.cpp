/*
 * Opens links, shares files and shows alerts, each through a replaceable handler first and a
 * desktop default after it. By default links and files go to xdg-open through Process::Spawn,
 * while an alert is logged and, in builds with SDL2, shown as a dialog. Headless runs without a
 * handler only log.
 */
#include "engine/platform/Platform.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/platform/Process.h"

#ifdef LUMORA_HAVE_SDL2
#include <SDL.h>
#endif

namespace Engine {
namespace {

// Function-local statics are built on first use, so a handler can be set even while other globals
// are being initialised.
Platform::UrlOpener& Opener() {
    static Platform::UrlOpener o;
    return o;
}
Platform::FileSharer& Sharer() {
    static Platform::FileSharer s;
    return s;
}
Platform::MessageBoxHandler& BoxHandler() {
    static Platform::MessageBoxHandler h;
    return h;
}

}  // namespace

bool Platform::OpenURL(const std::string& url) {
    // A handler that is set decides alone: it runs in headless mode too, and its result is
    // returned as it is.
    if (auto& o = Opener()) return o(url);
    if (Application::isHeadless()) {
        Log::Info("Open URL (headless, not opened): " + url);
        return false;
    }
    Log::Info("Open URL: " + url);
    // True means that xdg-open was started, not that the link opened; its exit status is not
    // looked at.
    if (Process::Spawn("xdg-open", {url})) return true;
    Log::Warning("No desktop opener (xdg-open) for " + url);
    return false;
}

void Platform::SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

bool Platform::ShareFile(const std::string& file, const std::string& text, const std::string& title) {
    if (auto& s = Sharer()) return s(file, text, title);
    if (Application::isHeadless()) {
        Log::Info("Share (headless, not shared): " + file);
        return false;
    }
    // The default passes on only the file: the title goes to the log, and the text is seen by a
    // custom sharer alone.
    Log::Info(title + ": " + file);
    // The file is one argument of its own: its name never reaches a shell.
    if (Process::Spawn("xdg-open", {file})) return true;
    Log::Warning("No desktop opener (xdg-open) for " + file);
    return false;
}

void Platform::SetFileSharer(FileSharer sharer) { Sharer() = std::move(sharer); }

void Platform::ShowMessageBox(const std::string& title, const std::string& text, std::function<void()> closed) {
    if (auto& h = BoxHandler()) {
        h(title, text);
    } else {
        Log::Info("Alert: " + title + ": " + text);
#ifdef LUMORA_HAVE_SDL2
        if (!Application::isHeadless()) {
            // A simple message box has the one "OK" button and blocks until dismissed.
            if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0)
                Log::Warning(std::string("Cannot show the message box: ") + SDL_GetError());
        }
#endif
    }
    // Reached on every path, even when the dialog could not be shown, and run on the caller's
    // thread before this returns.
    if (closed) closed();
}

void Platform::SetMessageBoxHandler(MessageBoxHandler handler) { BoxHandler() = std::move(handler); }

}  // namespace Engine
