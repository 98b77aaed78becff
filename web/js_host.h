// What the program asks of the JavaScript that runs it, and nothing more:
// the standard streams as bytes, what kind of thing each one is, the
// environment, the terminal's width and its editing mode; in the page, the
// numbers of the graph that it draws. The host answers from Node.js's
// descriptors (web/node_host.js) or from the page's screen (web/page/).
// emscripten's own file system and standard streams are never used: they
// call every stream a terminal and decode input as UTF-8, which would break
// the program's code page 932 bytes.
#ifndef POLYROOT_WEB_JS_HOST_H_
#define POLYROOT_WEB_JS_HOST_H_

#include <cstddef>
#include <cstdint>

extern "C" {

// The streams, numbered as on Linux: 0 input, 1 output, 2 diagnostics.
// A read or write returns the bytes moved, or minus the Linux error number
// (-32 for a reader that has gone); 0 from a read is the end of input.
int32_t polyroot_host_read(uint8_t* buffer, size_t capacity);
int32_t polyroot_host_write(int32_t stream, const uint8_t* bytes, size_t count);

// What a stream is: 0 none (closed), 1 a character device (a terminal, or
// /dev/null), 2 anything else (a file, a pipe).
int32_t polyroot_host_stream_kind(int32_t stream);
// 1 when the stream is a terminal.
int32_t polyroot_host_is_terminal(int32_t stream);
// The terminal's columns on standard output; 0 when it is no terminal.
int32_t polyroot_host_columns();

// Line editing at a terminal (web/line_editing.h). edit_begin puts the
// terminal of standard input into the editing mode (each key's bytes as
// they are typed, no echo, no signal keys) and returns 1, or 0 where the
// host has none (the page). edit_read waits for one key's byte, at most
// `wait_ms` milliseconds (for ever when negative): the byte (0 to 255), a
// kPolyrootEdit* below, or minus the Linux error number. edit_end gives
// the terminal back the settings it had before edit_begin, if it began.
int32_t polyroot_host_edit_begin();
int32_t polyroot_host_edit_read(int32_t wait_ms);
void polyroot_host_edit_end();
enum : int32_t {
  kPolyrootEditEnd = 256,        // the end of input: the terminal hung up
  kPolyrootEditTimedOut = 257,   // no byte within `wait_ms`
  kPolyrootEditContinued = 258,  // Ctrl-Z stopped the program, and it went on
};

// The value of an environment variable, copied with its terminating zero
// into `out` (cut to fit); -1 when the variable is not set.
int32_t polyroot_host_environment(const char* name, char* out, size_t capacity);

// 1 when the host draws --plot's graph itself (the page), from the text
// that polyroot_host_graph gives it (runtime/plot.h, DescribeGraph).
int32_t polyroot_host_has_graph();
void polyroot_host_graph(const char* text, size_t size);
}

#endif  // POLYROOT_WEB_JS_HOST_H_
