#pragma once
// The password generator's random numbers: draws from the system's
// cryptographic generator, mapped onto 0 .. 32767 so that the generator's
// arithmetic (position below N = r * N / 32768) stays as designed. Nothing
// to seed.

namespace tw::settings {

// A number from 0 to 32767.
int DrawRandom();
// A number from 0 to n - 1 (n > 0): the integer part of DrawRandom() * n / 32768.
int RandomBelow(int n);

} // namespace tw::settings
