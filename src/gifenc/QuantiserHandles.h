/*
 * Lets std::unique_ptr own libimagequant's C objects. The one stateless deleter is overloaded on
 * the pointer type, so each alias gets its matching destroy function at compile time, and
 * unique_ptr never calls it for a null handle.
 */
#pragma once

#include <memory>

#include <libimagequant.h>

namespace gifenc {

// libimagequant's objects, freed when they go out of scope.
struct QuantiserDeleter {
    void operator()(liq_attr* attributes) const { liq_attr_destroy(attributes); }
    void operator()(liq_image* image) const { liq_image_destroy(image); }
    void operator()(liq_result* result) const { liq_result_destroy(result); }
    void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
};
using QuantiserAttributes = std::unique_ptr<liq_attr, QuantiserDeleter>;
using QuantiserImage = std::unique_ptr<liq_image, QuantiserDeleter>;
using QuantiserResult = std::unique_ptr<liq_result, QuantiserDeleter>;
using QuantiserHistogram = std::unique_ptr<liq_histogram, QuantiserDeleter>;

} // namespace gifenc
