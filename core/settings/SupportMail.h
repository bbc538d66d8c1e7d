#pragma once
// The support mail of both settings screens: subject and body from the text
// table, filled with the app's and the device's facts.
#include <ctime>
#include <string>

namespace Project::App {

class SupportMail {
public:
    // "email_subject" with {0} product, {1} version, {2} the locale's first two letters upper-cased.
    static std::string Subject(const std::string& locale);
    // "email_template" with {0} device model, {1} system, {2} device language, {3} local time and offset.
    static std::string Body(std::time_t now);
    // The local date and time in the device's default form, then " UTC+" and
    // the whole hours of the offset (minus five hours gives " UTC+-5").
    static std::string LocalTimeText(std::time_t now);
    // The English name of a language code ("de" gives German); the code
    // itself for one this table lacks.
    static std::string LanguageName(const std::string& code);
    // Opens the mail composer for the support address; without a mail program
    // a message says so and names the address. False when nothing opened.
    static bool Open();
};

}  // namespace Project::App
