#pragma once
// Sits above low.
