#include "core/utilities/date_utils.h"

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <stdexcept>

namespace tabla {
namespace {

std::string Utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

[[noreturn]] void UnknownCulture(const std::string& name, const char* why) {
  throw std::invalid_argument("DateUtils: unknown culture \"" + name + "\" (" + why + ")");
}

icu::Locale Culture(const std::string& name) {
  if (name.empty()) return icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(name, status);
  if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0')
    UnknownCulture(name, "malformed");
  // ICU falls back to its root data for a language it does not know.
  icu::DateFormatSymbols symbols(locale, status);
  const icu::Locale actual = symbols.getLocale(ULOC_ACTUAL_LOCALE, status);
  if (U_FAILURE(status) || std::string(actual.getLanguage()) != locale.getLanguage())
    UnknownCulture(name, "no data for its language");
  return locale;
}

void Check(UErrorCode status, const std::string& name, const char* what) {
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("DateUtils: ") + what + " of \"" + name +
                             "\": " + u_errorName(status));
}

// The local date and time of the instant, formatted with `pattern`: ICU formats the local fields
// as they are (in UTC), so the process time zone alone decides the local time.
std::string Format(std::int64_t timeStamp, const std::string& pattern, const icu::Locale& locale,
                   const std::string& name) {
  std::tm local = DateUtils::GetDateTime(timeStamp);
  const double fields_as_utc = static_cast<double>(timegm(&local)) * 1000.0;
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(icu::UnicodeString::fromUTF8(pattern), locale, status);
  Check(status, name, "the date format");
  format.adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
  icu::UnicodeString text;
  format.format(fields_as_utc, text);
  return Utf8(text);
}

}  // namespace

std::tm DateUtils::GetDateTime(std::int64_t timeStamp) {
  const auto instant = static_cast<std::time_t>(timeStamp);
  std::tm local{};
  localtime_r(&instant, &local);
  return local;
}

std::string DateUtils::ConvertYearPattern(std::string datePattern) {
  if (datePattern.empty() || datePattern.find("yyyy") != std::string::npos) return datePattern;
  for (size_t at = datePattern.find("yy"); at != std::string::npos; at = datePattern.find("yy", at + 4))
    datePattern.replace(at, 2, "yyyy");
  return datePattern;
}

std::string DateUtils::ShortDatePattern(const std::string& areaName) {
  const icu::Locale locale = Culture(areaName);
  std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
  if (!simple) throw std::runtime_error("DateUtils: no short date pattern for \"" + areaName + "\"");
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return Utf8(pattern);
}

std::string DateUtils::MonthDayPattern(const std::string& areaName) {
  const icu::Locale locale = Culture(areaName);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  Check(status, areaName, "the pattern generator");
  const icu::UnicodeString pattern = generator->getBestPattern(u"MMMMd", status);
  Check(status, areaName, "the month-and-day pattern");
  return Utf8(pattern);
}

std::string DateUtils::TimeStamp2YMD(std::int64_t timeStamp, bool includeYear, const std::string& areaName) {
  const std::string pattern =
      includeYear ? ConvertYearPattern(ShortDatePattern(areaName)) : MonthDayPattern(areaName);
  return Format(timeStamp, pattern, Culture(areaName), areaName);
}

std::string DateUtils::TimeStamp2ShortDate(std::int64_t timeStamp, const std::string& areaName) {
  return Format(timeStamp, ConvertYearPattern(ShortDatePattern(areaName)), Culture(areaName), areaName);
}

std::string DateUtils::GetMonthNames(const std::string& areaName) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormatSymbols symbols(Culture(areaName), status);
  Check(status, areaName, "the month names");
  int32_t count = 0;
  const icu::UnicodeString* months =
      symbols.getMonths(count, icu::DateFormatSymbols::STANDALONE, icu::DateFormatSymbols::WIDE);
  std::string joined;
  for (int32_t i = 0; i < count && i < 12; ++i) {
    if (i) joined += ',';
    joined += Utf8(months[i]);
  }
  return joined;
}

}  // namespace tabla
