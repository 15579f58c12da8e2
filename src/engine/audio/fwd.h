#pragma once
// Declarations of the audio module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class AudioDevice;
class AudioSource;
class Mixer;

}  // namespace engine
