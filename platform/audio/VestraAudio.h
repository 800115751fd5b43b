/* The audio library: one music output over SDL2 audio and SDL2_mixer, behind eight C calls.
 * Every call may be made in any state and with any argument: a failure is a result of 0 and
 * a code for va_error_code(), never a crash. */
#pragma once

#include <stdint.h>

#if defined(VESTRA_AUDIO_BUILD)
#define VA_API __attribute__((visibility("default")))
#else
#define VA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The interface this library implements: major version in the low 16 bits, minor in the high. */
#define VA_VERSION 0x00080001u

/* Output devices for va_output_init: 1 is the system's default output; 2, 3, ... are the
 * outputs the system lists, in its order. */
#define VA_DEVICE_DEFAULT 1

/* Stream flag, for creation and playback: restart from the beginning at the end, without a gap. */
#define VA_LOOP 4u

/* Error codes of va_error_code(). Each call but the two queries sets the code of the calling
 * thread: VA_OK when it succeeds, one of these when it fails. */
enum {
    VA_OK = 0,
    VA_ERROR_MEMORY = 1,         /* out of memory */
    VA_ERROR_FILE_NOT_FOUND = 2, /* no file of that name */
    VA_ERROR_FILE_OPEN = 3,      /* the file exists but cannot be read, or is no regular file */
    VA_ERROR_FORMAT = 4,         /* not MP3, WAV, OGG (Vorbis or Opus) or FLAC, or corrupt */
    VA_ERROR_HANDLE = 5,         /* not a stream handle of the current output */
    VA_ERROR_NOT_INIT = 6,       /* va_output_init has not succeeded (or va_release came since) */
    VA_ERROR_ALREADY = 7,        /* va_output_init has already succeeded */
    VA_ERROR_NO_DEVICE = 8,      /* no audio output at all, or no output of that number */
    VA_ERROR_DEVICE = 9,         /* the output exists but is busy or refused to open */
    VA_ERROR_PARAMETER = 10,     /* an argument outside its documented range, or an unknown flag */
    VA_ERROR_DECODE = 11,        /* the stream could not be started from its beginning */
    VA_ERROR_UNKNOWN = -1        /* any other failure */
};

/* VA_VERSION, whatever the state. */
VA_API uint32_t va_version(void);

/* The calling thread's last code (VA_OK for none); changes nothing. */
VA_API int32_t va_error_code(void);

/* Opens the output `device` at `rate` samples per second (8000 to 192000), 16-bit stereo,
 * so that music at that rate plays without resampling. `flags` must be 0. `window` is the
 * caller's window; output here does not depend on one, so it is accepted and not used.
 * The output opens stopped: nothing is heard before va_output_start. 0 on failure.
 * When the system takes the output away later (its sound server stops or restarts, the
 * device goes), a thread of the library's own opens it again once a second until it is back,
 * and the music goes on from where it was; no call fails meanwhile and none reports it. */
VA_API uint32_t va_output_init(int32_t device, uint32_t rate, uint32_t flags, uintptr_t window);

/* Starts (or resumes) the output: a stream played while it was stopped begins now. */
VA_API uint32_t va_output_start(void);

/* Stops all sound at once; the next va_output_start carries on from there. */
VA_API uint32_t va_output_stop(void);

/* Frees every stream and closes the output. Safe in any state, also when never initialised;
 * the code is VA_ERROR_NOT_INIT when there was nothing to release. */
VA_API void va_release(void);

/* Creates a music stream from the `length` bytes at `offset`. With `mem` 0, `file` is a file
 * name, a relative one resolved against the current directory, "\" read as a directory
 * separator; a regular file only, and `length` 0 means to its end. With `mem` not 0, `file`
 * points to memory that must stay valid until va_release, and `length` may not be 0.
 * The format is found from the content, never from the name. `flags` is 0 or VA_LOOP.
 * Returns the stream's handle, never 0; 0 on failure. */
VA_API uint32_t va_stream_create_file(uint32_t mem, const char* file, uint32_t offset,
                                      uint32_t length, uint32_t flags);

/* Plays `handle` from its beginning and returns at once; it loops when it was created or is
 * played with VA_LOOP. One stream plays at a time: another one playing stops. With `restart`
 * 0 a stream that is already playing carries on instead of restarting. */
VA_API uint32_t va_stream_play(uint32_t handle, uint32_t restart, uint32_t flags);

#ifdef __cplusplus
}
#endif
