// The built-in banner picture: the globe on a stone field, the product's title and slogan on
// a black backdrop, the credits, and the green strip with the dark box the lower band uses.
#pragma once

#include <QImage>

QImage PaintBuiltInBanner();
