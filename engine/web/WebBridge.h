// Internal: the page's side of the browser backend, implemented in
// engine/web/library_velvane.js (which hands each call to web/velvane.js).
// Strings are UTF-8; sizes are pixels unless named CSS.
#pragma once

#include <cstdint>

extern "C" {

// ----- view -----
int vw_create_view(const char* title); // 0 when the page has no canvas
int vw_canvas_width();                 // drawing buffer, device pixels
int vw_canvas_height();
int vw_css_width(); // the canvas on the page, CSS pixels
int vw_css_height();
int vw_needs_redraw(); // the canvas was resized or a picture finished decoding since the last draw
void vw_draw(const float* cmds, int count);
void vw_text_input(int on);
int vw_full_screen(int on); // 0 when the page refused
void vw_game_ended();        // the game left its loop (Exit): the page leaves it

// ----- pictures and text -----
// A PNG of the content: its id (> 0) and pixel size; 0 when it cannot be read.
int vw_load_image(const char* path, int* size);
void vw_release_image(int id);
int vw_font_ready(const char* fontPath);
double vw_text_width(const char* fontPath, float size, const char* utf8);
// The line skip (withGap 1) or the glyph height, ascent to descent (0).
double vw_line_height(const char* fontPath, float size, int withGap);
// Draws `lines` (joined by '\n') white on transparent into picture `id` (0:
// a new one) of width x height pixels; returns its id.
int vw_render_text(int id, const char* fontPath, float size, const char* lines, const float* xs, int nxs,
                   float lineHeight, int width, int height);

// ----- files the page fetches after the start -----
int vw_file_pending(const char* path); // 1 while its empty stand-in is in the file system
void vw_want_file(const char* path, int shown); // fetch it ahead of the others (shown: with the loading bar)

// ----- platform -----
void vw_language(char* out, int size);
int vw_open_url(const char* url);
int vw_prefers_dark(void); // the page's prefers-color-scheme is dark

// ----- sound (WebAudio) -----
int vw_audio_open();
void vw_audio_close();
int vw_sound_load(const char* path); // id > 0, 0 when the file is missing
void vw_sound_free(int id);
int vw_sound_play(int id, float volume, int asMusic, int loop);
void vw_music_stop();
int vw_music_playing();
void vw_music_volume(float volume);
int vw_effects_playing();

// ----- settings (localStorage) -----
int vw_store_count(const char* prefix);     // entries under the prefix
char* vw_store_key(const char* prefix, int i); // malloc'ed, without the prefix; null past the end
char* vw_store_get(const char* fullKey);    // malloc'ed; null when absent
int vw_store_set(const char* fullKey, const char* value); // 0 when the browser refused (quota, privacy mode)
void vw_store_remove(const char* fullKey);
// The page's exclusive Web Lock on the store under `prefix`: 1 held by this
// page, 0 held by another page of the site, -1 none (why, up to size bytes).
int vw_store_lock(const char* prefix, char* why, int size);

// ----- web requests (fetch) -----
// The answer comes back through velvane_web_fetch_done(id, ...).
void vw_fetch(double id, const char* method, const char* url, const char* body, int bodyLength,
              const char* contentType, int timeoutMs);
void vw_fetch_cancel_all();

} // extern "C"
