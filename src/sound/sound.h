#pragma once
// The sound effects of the game by name. The values are stored in authored
// clip lists, so they never change.
#include <array>
#include <string_view>
#include <utility>

#include "engine/data/field_values.h"

namespace game {

enum class Sound {
    BgMusic = 0,
    HeroHit = 1,
    HeroDie = 2,
    SugarCollection = 3,
    RushTime = 4,
    PauseClick = 5,
    ResumeClick = 6,
    Win = 7,
    Lose = 8,
    BuyHero = 9,
    UpgradeHero = 10,
    StartBattle = 11,
    PickCard = 12,
    DefaultButtonClick = 13,
    SelectHero = 14,
    MoveHero = 15,
    SugarLost = 16,    // sugar an enemy collected
    EnemyKilled = 17,  // a hero dealt an enemy its last hit
};

// The feedback sounds (a kill, sugar lost) sound many times a battle and came
// after the levels were balanced on the game's one random generator; their
// clip choice draws from the sound manager's own, so that they do not replay
// every seeded battle differently. The other sounds draw from the game's.
constexpr bool drawsFromTheGamesGenerator(Sound sound) {
    return sound != Sound::SugarLost && sound != Sound::EnemyKilled;
}

// One authored pair: a sound and one of its clips.
struct SoundAudioClip {
    Sound sound = Sound::BgMusic;
    engine::AudioClipRef audioClip;
    static const engine::FieldTable<SoundAudioClip> fields;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::Sound> {
    static constexpr std::array<std::pair<game::Sound, std::string_view>, 18> values{{
        {game::Sound::BgMusic, "BgMusic"},
        {game::Sound::HeroHit, "HeroHit"},
        {game::Sound::HeroDie, "HeroDie"},
        {game::Sound::SugarCollection, "SugarCollection"},
        {game::Sound::RushTime, "RushTime"},
        {game::Sound::PauseClick, "PauseClick"},
        {game::Sound::ResumeClick, "ResumeClick"},
        {game::Sound::Win, "Win"},
        {game::Sound::Lose, "Lose"},
        {game::Sound::BuyHero, "BuyHero"},
        {game::Sound::UpgradeHero, "UpgradeHero"},
        {game::Sound::StartBattle, "StartBattle"},
        {game::Sound::PickCard, "PickCard"},
        {game::Sound::DefaultButtonClick, "DefaultButtonClick"},
        {game::Sound::SelectHero, "SelectHero"},
        {game::Sound::MoveHero, "MoveHero"},
        {game::Sound::SugarLost, "SugarLost"},
        {game::Sound::EnemyKilled, "EnemyKilled"},
    }};
};
}  // namespace engine
