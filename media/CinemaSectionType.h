#pragma once
// Sections of the media screens; downloads hand it back to say which list a
// picture or video belongs to.
namespace Project::App {

enum class CinemaSectionType { Episodes = 0, Best = 1, Trailers = 2, None = 3 };

}  // namespace Project::App
