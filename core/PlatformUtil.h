#pragma once
// Three platform actions: the mail composer, a native alert and the store page.
#include <functional>
#include <string>

namespace Project::App {

class PlatformUtil {
public:
    static constexpr const char* PackageIdentifier = "com.lumora.fairies";

    // Runs once after the next alert closes, then is cleared.
    static inline std::function<void()> OnMessagePopupComplete;

    // Opens "mailto:<adress>?subject=<subject>&body=<body>" with the desktop's
    // opener. Each part is percent-encoded, so a subject or body holding '&',
    // '?' or '#' stays inside its own field instead of adding new ones.
    // False when nothing could open the mail.
    static bool ETShowMailComposer(const std::string& adress, const std::string& subject, const std::string& body);
    static std::string MailtoUrl(const std::string& adress, const std::string& subject, const std::string& body);
    // A native message box with one "OK" button.
    static void ShowAlert(const std::string& title, const std::string& text);
    static void OpenAppStore();

    // RFC 3986 percent-encoding of everything but the unreserved characters
    // (and those in `keep`).
    static std::string PercentEncode(const std::string& text, const std::string& keep = "");
};

}  // namespace Project::App
