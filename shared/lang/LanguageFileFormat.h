#pragma once

#include <QByteArray>

#include <optional>

// The stored form of a language file: a three-character marker and the
// plain body, each scrambled on its own with the language password.
inline constexpr char kLanguageMarker[] = "KLV";

// The stored bytes of a language file whose plain body is given.
QByteArray EncodeLanguageFile(const QByteArray& plainBody);
// The plain body of stored language-file bytes, or nothing when they are
// shorter than the marker or their marker does not match.
std::optional<QByteArray> DecodeLanguageFile(const QByteArray& stored);
