/*
 * Passes addresses on to the page's script and turns its numeric touch answer into a bool.
 */
#include "engine/backend/web/web_platform.hpp"

#include "engine/backend/web/js_bridge.hpp"

namespace engine::web {

void WebPlatform::OpenAddress(const std::string& address) {
    boxfall_open_address(address.c_str());
}

bool WebPlatform::HasTouchScreen() const {
    return boxfall_has_touch() != 0;
}

}  // namespace engine::web
