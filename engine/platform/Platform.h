#pragma once
// Desktop services the game asks for: opening a link or mail address, and a
// modal message box.
#include <functional>
#include <string>

namespace Engine {

class Platform {
public:
    using UrlOpener = std::function<bool(const std::string& url)>;
    using MessageBoxHandler = std::function<void(const std::string& title, const std::string& text)>;

    // Hands the URL to the desktop's opener (xdg-open) as one argument. Headless,
    // or without an opener, it is only logged; false then.
    static bool OpenURL(const std::string& url);
    // Replaces the opener (tests); empty: the desktop's.
    static void SetUrlOpener(UrlOpener opener);

    using FileSharer = std::function<bool(const std::string& file, const std::string& text, const std::string& title)>;
    // Hands a file to the desktop to pass on (xdg-open: the program the
    // desktop picks for it, from which the player shares). Headless it is
    // only logged; false then.
    static bool ShareFile(const std::string& file, const std::string& text, const std::string& title);
    // Replaces the sharer (tests); empty: the desktop's.
    static void SetFileSharer(FileSharer sharer);

    // A modal box with the title, the text and one "OK" button; `closed` runs once
    // it is dismissed. In a window it is a real dialog; headless it is a log line
    // and counts as dismissed at once.
    static void ShowMessageBox(const std::string& title, const std::string& text, std::function<void()> closed);
    // Replaces the dialog (tests); empty: the default.
    static void SetMessageBoxHandler(MessageBoxHandler handler);
};

}  // namespace Engine
