/*
 * Builds mailto and store links for the platform's URL opener and shows native alerts. Mail text
 * passes through PercentEncode before it joins the link, and an alert ends by running the shared
 * one-shot callback.
 */
#include "core/PlatformUtil.h"

#include "engine/platform/Platform.h"

namespace Project::App {

std::string PlatformUtil::PercentEncode(const std::string& text, const std::string& keep) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes above 127 pass the range tests correctly and give table indexes of 0
    // to 15.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved || (c != '\0' && keep.find(static_cast<char>(c)) != std::string::npos)) {
            out += static_cast<char>(c);
        } else {
            // '&' is 0x26, so its halves 2 and 6 give "%26".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string PlatformUtil::MailtoUrl(const std::string& adress, const std::string& subject, const std::string& body) {
    return "mailto:" + PercentEncode(adress, "@") + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

bool PlatformUtil::ETShowMailComposer(const std::string& adress, const std::string& subject, const std::string& body) {
    return Engine::Platform::OpenURL(MailtoUrl(adress, subject, body));
}

void PlatformUtil::ShowAlert(const std::string& title, const std::string& text) {
    Engine::Platform::ShowMessageBox(title, text, [] {
        // Taken out and cleared before it runs, so a callback that sets the next callback does not
        // have it wiped afterwards.
        auto done = std::move(OnMessagePopupComplete);
        OnMessagePopupComplete = nullptr;
        if (done) done();
    });
}

void PlatformUtil::OpenAppStore() { Engine::Platform::OpenURL(std::string("market://details?id=") + PackageIdentifier); }

}  // namespace Project::App
