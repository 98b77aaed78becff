// What the program asks of the JavaScript that runs it, and nothing more:
// the standard streams as bytes, what kind of thing each one is, the
// environment and the terminal's width; in the page, the numbers of the
// graph that it draws. The host answers from Node.js's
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

// The value of an environment variable, copied with its terminating zero
// into `out` (cut to fit); -1 when the variable is not set.
int32_t polyroot_host_environment(const char* name, char* out, size_t capacity);

// 1 when the host draws --plot's graph itself (the page), from the text
// that polyroot_host_graph gives it (runtime/plot.h, DescribeGraph).
int32_t polyroot_host_has_graph();
void polyroot_host_graph(const char* text, size_t size);
}

#endif  // POLYROOT_WEB_JS_HOST_H_
