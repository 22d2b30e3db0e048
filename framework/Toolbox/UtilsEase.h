#pragma once
// Polynomial easing curves for t from 0 to 1; the InOut forms switch halves at t = 0.5.
namespace Velquin {

class UtilsEase {
public:
    static float InQuad(float t);
    static float OutQuad(float t);
    static float InOutQuad(float t);
    static float InCubic(float t);
    static float OutCubic(float t);
    static float InOutCubic(float t);
    static float InQuart(float t);
    static float OutQuart(float t);
    static float InOutQuart(float t);
    static float InQuint(float t);
    static float OutQuint(float t);
    static float InOutQuint(float t);
};

}  // namespace Velquin
