/*
 * Carries data between the backend's JSON and plain C++ structs. Each record has a static
 * JsonMembers template that hands a visitor pairs of JSON name and member pointer. Because no
 * object is involved, one list can serve whatever direction the visitor works in. The visitor
 * applies the pointers to a record of its own, and the initialisers give the values a record holds
 * before anything is read into it. Records may nest or extend one another, in which case the
 * derived list calls the base list first.
 */
#pragma once
// The JSON records of the backend client: replies and request bodies, member
// names exactly as the backend writes them.
#include <map>
#include <string>
#include <vector>

#include "backend/DateTime.h"
#include "backend/Json.h"

namespace Project::Utils {

// Both ids start at -1, so an id that was never filled in differs from an id of 0. The image ids
// of the movie and news records start at 0 instead, so the two kinds need different tests for "not
// set".
struct GamesImageItem {
    int imageID = -1;
    std::string imageUrl;
    int thumbnailID = -1;
    std::string thumbnailUrl;

    template <class V>
    static void JsonMembers(V& v) {
        // The string is the name in the JSON, the pointer the C++ member. Renaming the member is
        // free, but changing the string breaks the match with the backend.
        v.Member("imageID", &GamesImageItem::imageID);
        v.Member("imageUrl", &GamesImageItem::imageUrl);
        v.Member("thumbnailID", &GamesImageItem::thumbnailID);
        v.Member("thumbnailUrl", &GamesImageItem::thumbnailUrl);
    }
};

// One entry of a content list.
struct GamesItem {
    std::string type;
    std::string title;
    std::string text;
    std::string shortDescription;
    std::string author;
    bool showroom = false;
    bool horizontal = false;
    // These three start at -1 so that 0 can be a real value. Their spelling differs (LevelId but
    // SectionID), and the JSON names below repeat that difference exactly.
    int LevelId = -1;
    int SectionID = -1;
    int ListID = -1;
    int order = 0;
    // Image key -> image id, in reply order; null when the reply has no "images".
    JsonValue images;
    // A list of nested records; a visitor reaches their fields through GamesImageItem's own
    // JsonMembers.
    std::vector<GamesImageItem> imagesList;
    // A std::map iterates in key order, not in reply order, and holds each key once. Where the
    // order of the reply counts, a JsonValue such as images is needed.
    std::map<std::string, std::string> data;

    // A field missing from this list compiles without complaint but is never seen by a visitor, so
    // a new field needs an entry here as well as its declaration.
    template <class V>
    static void JsonMembers(V& v) {
        v.Member("type", &GamesItem::type);
        v.Member("title", &GamesItem::title);
        v.Member("text", &GamesItem::text);
        v.Member("shortDescription", &GamesItem::shortDescription);
        v.Member("author", &GamesItem::author);
        v.Member("showroom", &GamesItem::showroom);
        v.Member("horizontal", &GamesItem::horizontal);
        v.Member("LevelId", &GamesItem::LevelId);
        v.Member("SectionID", &GamesItem::SectionID);
        v.Member("ListID", &GamesItem::ListID);
        v.Member("order", &GamesItem::order);
        v.Member("images", &GamesItem::images);
        v.Member("imagesList", &GamesItem::imagesList);
        v.Member("data", &GamesItem::data);
    }
};

// Picture and film each come as a pair, a number and an address, and 0 is the number's starting
// value.
struct MoviesContentItem {
    std::string title;
    std::string text;
    bool isNew = false;
    int duration = 0;
    // An int, so the largest size it can hold is 2,147,483,647.
    int fileSize = 0;
    int order = 0;
    int image = 0;
    std::string imageUrl;
    int video = 0;
    std::string videoUrl;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("title", &MoviesContentItem::title);
        v.Member("text", &MoviesContentItem::text);
        v.Member("isNew", &MoviesContentItem::isNew);
        v.Member("duration", &MoviesContentItem::duration);
        v.Member("fileSize", &MoviesContentItem::fileSize);
        v.Member("order", &MoviesContentItem::order);
        v.Member("image", &MoviesContentItem::image);
        v.Member("imageUrl", &MoviesContentItem::imageUrl);
        v.Member("video", &MoviesContentItem::video);
        v.Member("videoUrl", &MoviesContentItem::videoUrl);
    }
};

struct NewsItem {
    // Kept as the text that was received; nothing is parsed here, so any format passes through.
    // Compare AuthFacebookItem, whose date is a DateTime.
    std::string date;
    std::string title;
    std::string text;
    std::string description;
    std::string url;
    int image = 0;
    std::string imageUrl;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("date", &NewsItem::date);
        v.Member("title", &NewsItem::title);
        v.Member("text", &NewsItem::text);
        v.Member("description", &NewsItem::description);
        v.Member("url", &NewsItem::url);
        v.Member("image", &NewsItem::image);
        v.Member("imageUrl", &NewsItem::imageUrl);
    }
};

struct URLItem {
    int id = 0;
    // Spelled imageId here but imageID in GamesImageItem; the names are not interchangeable.
    int imageId = 0;
    std::string url;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("id", &URLItem::id);
        v.Member("imageId", &URLItem::imageId);
        v.Member("url", &URLItem::url);
    }
};

struct VersionItem {
    // Plain text, so comparing two versions with the string operators goes character by character
    // and puts "1.10" before "1.9".
    std::string version;
    bool forceUpdate = false;
    std::string url;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("version", &VersionItem::version);
        v.Member("forceUpdate", &VersionItem::forceUpdate);
        v.Member("url", &VersionItem::url);
    }
};

// Body of the session request: the device id.
struct XUserItem {
    std::string id;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("id", &XUserItem::id);
    }
};

// Two separate ids: the id member has the same name as the one in the request body, and sessionId
// comes beside it.
struct SessionIdItem {
    std::string id;
    std::string sessionId;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("id", &SessionIdItem::id);
        v.Member("sessionId", &SessionIdItem::sessionId);
    }
};

struct NickNameItem {
    std::string nickname;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("nickname", &NickNameItem::nickname);
    }
};

// The fields shared by both sign-in records below. The JSON names mix two styles, access_token and
// firstName, and have to stay that way.
struct AuthItem {
    std::string id;
    std::string access_token;
    std::string email;
    std::string firstName;
    std::string lastName;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("id", &AuthItem::id);
        v.Member("access_token", &AuthItem::access_token);
        v.Member("email", &AuthItem::email);
        v.Member("firstName", &AuthItem::firstName);
        v.Member("lastName", &AuthItem::lastName);
    }
};

struct AuthFacebookItem : AuthItem {
    // Starts as the zero date in year 1, so an expiry that was never filled in compares as earlier
    // than any present time.
    DateTime expiration_date;

    template <class V>
    static void JsonMembers(V& v) {
        // This JsonMembers hides the inherited one, so without the call the five base fields would
        // be left out. Pointers to base members convert to pointers into the derived record, which
        // lets one visitor take both.
        AuthItem::JsonMembers(v);
        v.Member("expiration_date", &AuthFacebookItem::expiration_date);
    }
};

// Adds no fields; it exists as a type of its own, so code can tell the two sign-in records apart.
struct AuthAppleItem : AuthItem {
    template <class V>
    static void JsonMembers(V& v) {
        AuthItem::JsonMembers(v);
    }
};

// A local record of the media prefs; never sent.
struct ProgressItem {
    int id = 0;
    float progress = 0.0f;

    template <class V>
    static void JsonMembers(V& v) {
        v.Member("id", &ProgressItem::id);
        v.Member("progress", &ProgressItem::progress);
    }
};

}  // namespace Project::Utils
