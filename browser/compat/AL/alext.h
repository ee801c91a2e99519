#pragma once
// The OpenAL extension names the game uses that Emscripten's OpenAL headers leave out. Its Web Audio
// OpenAL implements ALC_SOFT_pause_device; the other extensions are looked up at run time and, not
// being there, left alone. The values are the extensions' registered ones.

#include <AL/al.h>
#include <AL/alc.h>

#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif

#define ALC_CONNECTED 0x313             // ALC_EXT_disconnect
#define AL_SOURCE_DISTANCE_MODEL 0x200  // AL_EXT_source_distance_model
#define AL_GAIN_LIMIT_SOFT 0x200E       // AL_SOFT_gain_clamp_ex

typedef void(ALC_APIENTRY* LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void(ALC_APIENTRY* LPALCDEVICERESUMESOFT)(ALCdevice* device);
typedef ALCboolean(ALC_APIENTRY* LPALCRESETDEVICESOFT)(ALCdevice* device, const ALCint* attribs);
