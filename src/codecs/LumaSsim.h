#pragma once

#include <QImage>

#include <optional>

// The structural similarity of two pictures' luma (BT.601 weights on the 8-bit RGB values, as a
// JPEG stores it): the mean over 8 × 8 windows placed every 4 pixels, with the usual constants
// for 8-bit samples. 1 means the same luma. It is what the JPEG route's quality choices are
// measured by, and what the benchmarks compare encoders with.
namespace LumaSsim {

// Nothing when the pictures differ in size or are smaller than one window.
std::optional<double> compare(const QImage& reference, const QImage& distorted);

} // namespace LumaSsim
