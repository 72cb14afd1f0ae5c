#pragma once
#include <cstdint>

/// What boxfall_storage_set reports.
constexpr int kStored = 1;
constexpr int kStorageFull = 0;
constexpr int kStorageDenied = -1;

/// The browser functions of web_library.js, called from the web backend.
extern "C" {

/// One textured quad as the page draws it; 15 floats, in this order.
struct GlQuad {
    float texture;         ///< an id from boxfall_texture_create
    float program;         ///< 0: a look (texture times colour), 1: text from the distance field
    float x0, y0, x1, y1;  ///< drawing-buffer pixels, y down
    float u0, v0, u1, v1;
    float r, g, b, a;  ///< in [0, 1]
    float edge;        ///< text: half the smoothing width, in distance-field units
};
static_assert(sizeof(GlQuad) == 15 * sizeof(float), "the page reads 15 floats a quad");

int boxfall_gl_open();
void boxfall_canvas_fit(int32_t* widthHeightChanged);
void boxfall_client_to_canvas(double clientX, double clientY, float* xy);
int boxfall_texture_create(const uint8_t* pixels, int width, int height, int channels);
void boxfall_texture_delete(int id);
/// Clears the canvas rectangle `clip` (all of the buffer when `clearAll`) to `backdrop` and
/// draws the quads, clipped to it.
void boxfall_gl_draw(const GlQuad* quads, int count, const int32_t* clip, const float* backdrop,
                     int clearAll);

void boxfall_audio_start();
double boxfall_audio_queued();
int boxfall_audio_rate();
/// Plays `count` samples at once (`atOnce`) or queues them after the sound queued before.
void boxfall_audio_push(const float* samples, int count, int atOnce);
/// Stops the queued sound that has not played yet.
void boxfall_audio_drop_queued();

/// A copy of the item's text (the caller frees it), or null when there is none.
char* boxfall_storage_get(const char* key);
/// kStored, or why not: kStorageFull (the page's quota) or kStorageDenied (blocked, missing).
int boxfall_storage_set(const char* key, const char* value);
int boxfall_storage_has(const char* key);
/// 1 when this tab holds the page's store (the first tab open), 0 when another tab does.
int boxfall_storage_owned();

void boxfall_open_address(const char* address);
/// 1 when the browser reports touch points (a phone or tablet).
int boxfall_has_touch();
/// The page address's `seed` parameter (?seed=N) in `seed`; 0 when it has none.
int boxfall_url_seed(double* seed);
void boxfall_on_page_hide(void (*callback)(void*), void* data);
/// Calls back (void(void*)) when the sleeping loop may want a frame: the page was resized or
/// sound became allowed.
void boxfall_on_wake(void (*callback)(void*), void* data);
void boxfall_expose_state(const char* (*callback)(void*), void* data);
void boxfall_frame_done(double milliseconds, int presented);
/// The input that arrived since the last frame is shown by the frame just submitted (1), or by
/// none: it changed nothing to see (0).
void boxfall_input_shown(int shown);
/// Shows why the game cannot start, in place of the canvas.
void boxfall_show_error(const char* message);
}
