/*
 * Builds XPath tests that pass an element when it has no ProductName attribute or when that
 * attribute contains the product text, and selects nodes by them. Without a condition, select()
 * first tries context.selectChildPath and turns to an XPath string only if that returns no value;
 * with a condition it goes straight to XPath. The product is quoted as a literal, while path and
 * condition go in as XPath source and must already be valid.
 */
#include "platform/xml_product.h"

#include <algorithm>

namespace plat {

namespace {

// An XPath 1.0 literal of the text: in double quotes, in single quotes when
// the text holds a double quote, and joined by concat() when it holds both
// (a literal has no escapes).
std::wstring literal(const std::wstring& text) {
    if (text.find(L'"') == std::wstring::npos) return L"\"" + text + L"\"";
    if (text.find(L'\'') == std::wstring::npos) return L"'" + text + L"'";
    std::wstring parts = L"concat(";
    std::size_t start = 0;
    // Each double quote becomes its own single-quoted argument: a"b'c gives concat("a", '"',
    // "b'c").
    for (std::size_t quote = text.find(L'"'); quote != std::wstring::npos; quote = text.find(L'"', start)) {
        if (quote > start) parts += L"\"" + text.substr(start, quote - start) + L"\", ";
        parts += L"'\"', ";
        start = quote + 1;
    }
    // Added even when empty, so the list never ends in a comma.
    parts += L"\"" + text.substr(start) + L"\")";
    return parts;
}

// A substring match: product Pro also passes ProMax, and an empty product passes every element.
std::wstring productTest(const std::wstring& product) {
    return L"not(@ProductName) or contains(@ProductName, " + literal(product) + L")";
}

}  // namespace

// Every step is filtered, not just the last: A/B becomes A[f]/B[f]. A slash at position 0 gets no
// filter, as no step precedes it.
std::wstring productFilterPath(const std::wstring& path, const std::wstring& product) {
    const std::wstring filter = L"[" + productTest(product) + L"]";
    std::wstring result = path + filter;
    // Right to left, so the positions still to come stay valid in the result.
    for (std::size_t slash = path.rfind(L'/'); slash != std::wstring::npos && slash > 0;
         slash = path.rfind(L'/', slash - 1)) {
        result.insert(slash, filter);
    }
    return result;
}

std::wstring productFilterPathWithCondition(const std::wstring& path, const std::wstring& condition,
                                            const std::wstring& product) {
    // The parentheses are needed because "and" binds tighter than "or" in XPath.
    return path + L"[(" + productTest(product) + L") and (" + condition + L")]";
}

bool isPlainProductName(std::wstring_view product) {
    return !product.empty() && std::all_of(product.begin(), product.end(), [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
    });
}

// elements_ reads the member product_, so product_ must be declared before it in the class.
XmlProductFilter::XmlProductFilter(std::wstring product)
    : product_(std::move(product)), elements_(L"ProductName", product_) {}

std::vector<XmlNode> XmlProductFilter::select(const XmlNode& context, const std::wstring& path,
                                              const std::wstring* condition, std::size_t limit) const {
    if (condition == nullptr) {
        if (std::optional<std::vector<XmlNode>> walked = context.selectChildPath(path, elements_, limit))
            return std::move(*walked);
    }
    const std::wstring expression = condition != nullptr ? productFilterPathWithCondition(path, *condition, product_)
                                                         : productFilterPath(path, product_);
    if (limit == 1) {
        std::vector<XmlNode> first;
        if (std::optional<XmlNode> found = context.selectSingle(expression)) first.push_back(std::move(*found));
        return first;
    }
    std::vector<XmlNode> all = context.selectAll(expression);
    // The limit trims the finished result; the whole expression has been evaluated by then.
    if (all.size() > limit) all.erase(all.begin() + std::ptrdiff_t(limit), all.end());
    return all;
}

std::optional<XmlNode> XmlProductFilter::first(const XmlNode& context, const std::wstring& path) const {
    std::vector<XmlNode> found = select(context, path, nullptr, 1);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

}  // namespace plat
