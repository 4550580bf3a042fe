// The view framework's storable classes: `View` (1), `WindowFrame` (2),
// `ScrollBar` (3), `ScrollView` (4), `ListView` (5), `ViewGroup` (6) and
// `Window` (7), registered in that order.
#pragma once

namespace corvane {

void register_view_types();

} // namespace corvane
