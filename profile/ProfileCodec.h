// Bytes of a ProfileFile, little-endian, field by field.
#pragma once

#include "record/ProfileRecord.h"

#include <cstdint>
#include <string>

namespace vorla {

constexpr size_t kProfileRecordSize = sizeof(ProfileFile);

void EncodeProfile(const ProfileFile& profile, uint8_t* out);
ProfileFile DecodeProfile(const uint8_t* in);

void EncodeKeyAssign(const KeyAssign& key, uint8_t* out);
KeyAssign DecodeKeyAssign(const uint8_t* in);

std::string ProfileName(const ProfileFile& profile);
void SetProfileName(ProfileFile& profile, const std::string& name); // at most 19 characters

} // namespace vorla
