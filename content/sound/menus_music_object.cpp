/*
 * Builds the menus' music holder: two audio sources on one object, both handed to the manager by
 * pointer.
 */
#include "content/sound/menus_music_object.hpp"

#include "content/sound/game_sounds.hpp"
#include "engine/audio/audio_source.hpp"

MenusMusicManager& CreateMenusMusicObject() {
  engine::Object& holder = engine::Object::Create("MenusMusicManager");
  const Sound theme = MakeSound("music_menu");
  auto& music = holder.AddComponent<engine::AudioSource>();
  music.SetClip(theme.clip);
  music.SetVolume(theme.volume);
  // The theme loops whatever its recipe says; just the recipe's clip and volume are used here.
  music.SetLoop(true);
  auto& buttons = holder.AddComponent<engine::AudioSource>();
  buttons.SetLoop(false);
  auto& manager = holder.AddComponent<MenusMusicManager>();
  manager.menusMusicAudioSource = &music;
  manager.menusButtonsAudioSource = &buttons;
  return manager;
}
