#pragma once
// How many colours a picture shows: a drawn window or icon shows many, a blank one few.
#include <QImage>
#include <QSet>

namespace test_support {

inline int DistinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

}  // namespace test_support
