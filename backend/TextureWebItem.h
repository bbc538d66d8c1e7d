#pragma once
// A backend image by id. Only the id and the request method are saved with
// the records that hold one; everything else about it lives at run time.
namespace Project::Utils {

class TextureWebItem {
public:
    static constexpr bool JsonOptIn = true;

    TextureWebItem() = default;
    TextureWebItem(int id, bool usePost) : ID(id), UsePost(usePost) {}
    virtual ~TextureWebItem() = default;

    int ID = 0;
    bool UsePost = false;

    template <class V>
    static void JsonMembers(V& v) {
        v.Marked("ID", &TextureWebItem::ID);
        v.Marked("POST", &TextureWebItem::UsePost);
    }
};

}  // namespace Project::Utils
