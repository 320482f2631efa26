// The calls the browser backend makes into its page, written in the
// page_*.js files (linked with --js-library). Those marked "may unwind" suspend the program
// with Asyncify until the page answers; they are listed in the link's
// ASYNCIFY_IMPORTS.
#pragma once

#include <cstdint>

extern "C" {

// The window on the page's canvas. 0 when the page lacks its scripts, the
// canvas or its 2D context, or the canvas is not width x height.
int stickgame_web_open(const uint32_t* rgba, int32_t width, int32_t height);
void stickgame_web_show();
int stickgame_web_set_icon(const uint32_t* argb, int32_t width, int32_t height);

// One queued page event as stickgame_web_take_events writes it: a raw fact
// of the page's, with the event's own stamp.
struct WebPageEvent {
    int32_t kind; // 0 key up, 1 key down, 2 focus lost, 3 close request, 4 and 5 a
                  // controller's button down and up, 6 its stick, 7 unplugged,
                  // 8 the focus back, 9 and 10 a touch control let go and pressed
    int32_t code; // the key's set-1 code (the touch control's key's), or the
                  // controller's packed slot and button or stick
    double time;  // the event's timeStamp (on performance.now()), ms
};
int stickgame_web_take_events(WebPageEvent* out, int32_t most);

// May unwind: returns once the page has queued an event (at once when one
// waits), with no timer or animation frame asked for meanwhile.
void stickgame_web_wait_event();

// Frames: `count` rectangles of the picture (x1, y1, x2, y2 each) put on the
// canvas now; when the next animation frame after `now` is expected (ms on
// performance.now(), -1 before any was timed), and the display's frame
// interval (ms, 0 before any).
void stickgame_web_put(const int32_t* rects, int32_t count);
double stickgame_web_next_frame_ms(double now);
double stickgame_web_frame_interval_ms();

// May unwind: sleeps `ms` milliseconds.
void stickgame_web_sleep(double ms);

// May unwind: returns in the next animation frame's callback; after `ms` milliseconds instead when
// the page is hidden.
void stickgame_web_wait_frame(double ms);

// May unwind: the message panel, until OK. The fatal report panel.
int stickgame_web_message(const char* title, const char* text);
void stickgame_web_report(const char* title, const char* text);
int stickgame_web_has_page();

// The page's folder (bytes written, without the terminating NUL; cut at
// `size`), and the screen's size.
int stickgame_web_folder(char* out, int32_t size);
void stickgame_web_screen(int32_t* width, int32_t* height);

// May unwind: fetches `url`; its size, or the kind of failure (below). Then
// the bytes, or the failure's words.
constexpr int kWebReadNotFound = -1; // HTTP 404 or 410
constexpr int kWebReadDenied = -2;   // HTTP 401 or 403
constexpr int kWebReadTooLarge = -3; // more than `most` bytes
constexpr int kWebReadFailed = -4;   // any other status, or no answer
int stickgame_web_read(const char* url, double most);
void stickgame_web_read_copy(uint8_t* out);
void stickgame_web_reason(char* out, int32_t size);

// Whether the page can offer a download; offers `size` bytes of `text` as the
// download `name`: 1, or 0 with the words in stickgame_web_save_reason.
int stickgame_web_can_save();
int stickgame_web_save(const char* name, const char* text, int32_t size);
void stickgame_web_save_reason(char* out, int32_t size);

// May unwind: decodes PNG or JPEG (`type` its MIME type); 1 with the sides,
// else the kind of refusal (below) with the words in stickgame_web_reason.
// Then the texels.
constexpr int kWebDecodeUnavailable = -1; // the page has no decoder (image.js, ImageDecoder)
constexpr int kWebDecodeUndecodable = -2; // the browser's decoder failed on the bytes
constexpr int kWebDecodeInexact = -3;     // see-through texels the browser would round
int stickgame_web_decode(const uint8_t* bytes, int32_t size, const char* type, int32_t* width,
                         int32_t* height);
void stickgame_web_decode_copy(uint32_t* out);
}
