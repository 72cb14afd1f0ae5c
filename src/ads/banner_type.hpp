#pragma once
#include <cstdint>

/// Banner size of the primary network: its standard size or its screen-width size.
enum class BannerType : int32_t { Banner = 0, SmartBanner = 1 };
