/*
 * Draws a look by name into a new pixmap of the requested size.
 */
#include "engine/backend/sdl/looks.hpp"

#include "engine/backend/sdl/looks_internal.hpp"

namespace engine::sdl {

namespace {

using Painter = void (*)(Pixmap&, const LookRequest&);

struct Entry {
    std::string_view name;
    Painter paint;
};

constexpr Entry kLooks[] = {
    {"box", looks::Box},     {"background", looks::Background}, {"board", looks::Board},
    {"panel", looks::Panel}, {"button", looks::Button},         {"frame", looks::Frame},
};

}  // namespace

// Only the board draws beyond its item's box; other looks get 0.
float LookOutset(std::string_view look) {
    return look == "board" ? looks::kBoardOutset : 0.0f;
}

Pixmap RasterizeLook(const LookRequest& request) {
    Pixmap pixmap(request.width, request.height);
    for (const Entry& entry : kLooks) {
        if (entry.name == request.look) {
            entry.paint(pixmap, request);
            return pixmap;
        }
    }
    // Names in the table win over icons, and a name that is neither gets the plain look, so a
    // pixmap always comes back.
    if (!looks::Icon(pixmap, request.look, ToColorF(request.color))) looks::Plain(pixmap, request);
    return pixmap;
}

}  // namespace engine::sdl
