/*
 * Holds the tuning values that the rest of the app reads from one preset asset. Some only seed
 * player data: SettingsPrefs copies the volumes, the notification switch and the sensitivity
 * before it reads its stored values, and CurrencyPrefs fills energy and likes from their maxima
 * when none were ever stored. Changing those in the asset therefore does not alter what a player
 * has already saved. JsonMembers ties each field to its key in the asset.
 */
#pragma once
// Defaults and tuning values of the app, from "Presets/DefaultSettings".
// The values below are what a field takes when the asset leaves it out.
#include <vector>

#include "engine/Math.h"

namespace Project::App {

class DefaultSettingsPreset {
public:
    // Marks the class as one that is loaded from a JSON preset file through PresetAssets.
    static constexpr bool JsonAsset = true;

    struct SensivityValueData {
        // Both ends start at 0, so a range the asset leaves out is the empty range 0..0, not a
        // usable fallback.
        float Min = 0;
        float Max = 0;
        template <class V>
        static void JsonMembers(V& v) {
            v.Member("Min", &SensivityValueData::Min);
            v.Member("Max", &SensivityValueData::Max);
        }
    };
    // The ranges a touch speed is mapped into from the saved sensitivity 0..100.
    struct SensivityData {
        // Each axis and each kind of zoom has its own range, so one saved sensitivity can give
        // different speeds for each.
        SensivityValueData X, Y, PerspectiveZoom, OrthoZoom, ModelZoom;
        template <class V>
        static void JsonMembers(V& v) {
            v.Member("X", &SensivityData::X);
            v.Member("Y", &SensivityData::Y);
            v.Member("PerspectiveZoom", &SensivityData::PerspectiveZoom);
            v.Member("OrthoZoom", &SensivityData::OrthoZoom);
            v.Member("ModelZoom", &SensivityData::ModelZoom);
        }
    };

    // These defaults apply when the asset exists but omits the member. With no preset at all,
    // SettingsPrefs keeps its own initial values, which are 0 and false.
    int Volume = 50;
    int MusicVolume = 50;
    bool IsNotification = true;
    int Sensitivity = 50;
    // Two full sets of the same shape under separate keys; tuning one leaves the other as it was.
    SensivityData SensivityRangeMobile;
    SensivityData SensivityRangeEditor;
    // Upper and lower limits come in pairs, here 15 to 60. Nothing in this class checks that the
    // minimum stays below the maximum.
    float MaxFov = 60, MinFov = 15;
    float ManicureMaxFov = 27, ManicureMinFov = 15;
    float WardrobeMaxFov = 38, WardrobeMinFov = 30;
    float CameraFocusSpeed = 6, CameraFovSpeed = 6, CameraLocalSpeed = 6;
    float CameraUpDownDy = 0.2f, CameraUpDownSpeed = 0.01f, CameraUpDownSpeedMobile = 0.01f;
    Engine::Color OutlineColor = Engine::Color::White();
    // Curve keys (field of view, offset), in ascending field of view.
    std::vector<Engine::Vector2> OutlineOffsetFromFov;
    float OutlineNoiseSpeed = 1, OutlineNoiseTiling = 1, OutlineNoisePower = 1, OutlineFresnelPower = 1;
    Engine::Color RimLightColor = Engine::Color::White();
    Engine::Color BlinkColor = Engine::Color::White();
    float RippleWight = 0.5f, RippleRadius = 5, Speed = 5;
    int EnergyRecoveryTime = 0;  // seconds
    // CurrencyPrefs::Load copies this into Energy while that is still -1. If the asset omits it,
    // the player gets 0, which is saved and no longer counts as never stored, so a later maximum
    // of 30 would not be filled in there.
    int MaxEnergy = 0;
    int EnergyPerDefeat = 0;
    // LikesRecoveryTime and LikeRecoveryTime differ by one letter but are separate settings with
    // separate keys.
    int LikesRecoveryTime = 0;  // seconds
    int LikeRecoveryTime = 0;   // seconds before the same contest player may be liked again
    // Used like MaxEnergy, for the first fill of CurrencyLike.
    int MaxLikesCount = 0;
    int MaxHeartsCount = 0;
    int LikesForLikeSelf = 0;

    template <class V>
    static void JsonMembers(V& v) {
        using P = DefaultSettingsPreset;
        // The keys repeat the field names letter for letter. Renaming a key without changing the
        // asset would leave the field at its default.
        v.Member("Volume", &P::Volume);
        v.Member("MusicVolume", &P::MusicVolume);
        v.Member("IsNotification", &P::IsNotification);
        v.Member("Sensitivity", &P::Sensitivity);
        v.Member("SensivityRangeMobile", &P::SensivityRangeMobile);
        v.Member("SensivityRangeEditor", &P::SensivityRangeEditor);
        v.Member("MaxFov", &P::MaxFov);
        v.Member("MinFov", &P::MinFov);
        v.Member("ManicureMaxFov", &P::ManicureMaxFov);
        v.Member("ManicureMinFov", &P::ManicureMinFov);
        v.Member("WardrobeMaxFov", &P::WardrobeMaxFov);
        v.Member("WardrobeMinFov", &P::WardrobeMinFov);
        v.Member("CameraFocusSpeed", &P::CameraFocusSpeed);
        v.Member("CameraFovSpeed", &P::CameraFovSpeed);
        v.Member("CameraLocalSpeed", &P::CameraLocalSpeed);
        v.Member("CameraUpDownDy", &P::CameraUpDownDy);
        v.Member("CameraUpDownSpeed", &P::CameraUpDownSpeed);
        v.Member("CameraUpDownSpeedMobile", &P::CameraUpDownSpeedMobile);
        v.Member("OutlineColor", &P::OutlineColor);
        // Nothing here sorts the keys, so the asset has to list them by rising field of view, for
        // example 15, 30, 60.
        v.Member("OutlineOffsetFromFov", &P::OutlineOffsetFromFov);
        v.Member("OutlineNoiseSpeed", &P::OutlineNoiseSpeed);
        v.Member("OutlineNoiseTiling", &P::OutlineNoiseTiling);
        v.Member("OutlineNoisePower", &P::OutlineNoisePower);
        v.Member("OutlineFresnelPower", &P::OutlineFresnelPower);
        v.Member("RimLightColor", &P::RimLightColor);
        v.Member("BlinkColor", &P::BlinkColor);
        v.Member("RippleWight", &P::RippleWight);
        v.Member("RippleRadius", &P::RippleRadius);
        v.Member("Speed", &P::Speed);
        v.Member("EnergyRecoveryTime", &P::EnergyRecoveryTime);
        v.Member("MaxEnergy", &P::MaxEnergy);
        v.Member("EnergyPerDefeat", &P::EnergyPerDefeat);
        v.Member("LikesRecoveryTime", &P::LikesRecoveryTime);
        v.Member("LikeRecoveryTime", &P::LikeRecoveryTime);
        v.Member("MaxLikesCount", &P::MaxLikesCount);
        v.Member("MaxHeartsCount", &P::MaxHeartsCount);
        v.Member("LikesForLikeSelf", &P::LikesForLikeSelf);
    }
};

}  // namespace Project::App
