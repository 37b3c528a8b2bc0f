#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// A small picture that a browser decodes, for the image documents of a
// cache: a GIF for image/gif, a PNG for image/png, `width` by `height`
// pixels of bands whose colours follow from `seed`. False for another type
// or a size of 0 or above 4,096 pixels a side.
bool makeImage(const std::string& type, uint32_t width, uint32_t height, uint32_t seed, std::vector<uint8_t>* image);
