#include "DocumentImpl.h"

#include "CreateXmlDocument.h"
#include "ExceptionsImpl.h"
#include "NodeImpl.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/HashBytes.h"

namespace xml {

std::wstring variantPath(const std::wstring& path, const std::wstring& product) {
  const std::size_t separator = path.find_last_of(L"\\/");
  const std::size_t componentStart = separator == std::wstring::npos ? 0 : separator + 1;
  std::size_t extension = path.rfind(L'.');
  if (extension == std::wstring::npos || extension < componentStart) {
    extension = path.size();
  }
  std::wstring variant = path;
  variant.insert(extension, L"_" + product);
  return variant;
}

DocumentImpl::DocumentImpl(std::wstring product, std::wstring xmlFolder)
    : product_(std::make_shared<const detail::Product>(std::move(product))), xmlFolder_(std::move(xmlFolder)) {
  createXmlDocument(dom_);
  if (!dom_) {
    throw plat::XmlError(plat::XmlErrorCode::invalidPointer, L"Invalid pointer");
  }
}

void DocumentImpl::load(const std::wstring& path) {
  const std::wstring variant = variantPath(path, product_->product());
  const std::wstring& chosen = plat::fs::exists(variant) ? variant : path;
  // The file at fault is named: the variant when that was read.
  const std::wstring named = chosen == path ? path : path + L" (its variant " + chosen + L")";
  std::optional<plat::XmlParseError> error;
  try {
    error = dom_->loadFile(chosen, product_->elements());
  } catch (const plat::XmlError& failure) {
    throw OpenFailedImpl(L"Loading XML-file " + named + L" failed. " + failure.description());
  }
  if (error) {
    throw OpenFailedImpl(L"Loading XML-file " + named + L" failed. " + error->reason + L"Error in line " +
                         std::to_wstring(error->line) + L" at position " + std::to_wstring(error->column));
  }
}

void DocumentImpl::save(const std::wstring& path) const {
  try {
    std::unique_ptr<plat::XmlDocument> stylesheet;
    createXmlDocument(stylesheet);
    if (!stylesheet) {
      throw plat::XmlError(plat::XmlErrorCode::invalidPointer, L"Invalid pointer");
    }
    // A missing stylesheet is not checked here: the transform then fails.
    // The shipped one copies the document as it is (written indented), so
    // the document is written with its settings without being copied.
    (void)stylesheet->loadFile(xmlFolder_ + L"\\PrettyPrint.xsl");
    dom_->saveTransformed(*stylesheet, path);
  } catch (const plat::XmlError& failure) {
    throw SaveFailedImpl(L"Saving XML-file " + path + L" failed. " + failure.description() + L"\nlastError: " +
                         std::to_wstring(static_cast<unsigned>(failure.systemError())) + L"\n");
  }
}

bool DocumentImpl::hasNode(const std::wstring& path) const {
  return detail::hasFiltered(dom_->node(), path, nullptr, *product_);
}

bool DocumentImpl::hasNode(const std::wstring& path, const std::wstring& condition) const {
  return detail::hasFiltered(dom_->node(), path, &condition, *product_);
}

std::unique_ptr<Node> DocumentImpl::findNode(const std::wstring& path) const {
  return detail::findFiltered(dom_->node(), path, nullptr, product_, L"xml::Document");
}

std::unique_ptr<Nodes> DocumentImpl::findNodes(const std::wstring& path) const {
  return detail::findAllFiltered(dom_->node(), path, nullptr, product_);
}

std::unique_ptr<Node> DocumentImpl::findNode(const std::wstring& path, const std::wstring& condition) const {
  return detail::findFiltered(dom_->node(), path, &condition, product_, L"xml::Document");
}

std::unique_ptr<Nodes> DocumentImpl::findNodes(const std::wstring& path, const std::wstring& condition) const {
  return detail::findAllFiltered(dom_->node(), path, &condition, product_);
}

std::unique_ptr<Node> DocumentImpl::createRoot(const std::wstring& name) {
  plat::XmlNode root = dom_->createElement(name);
  dom_->setDocumentElement(root);
  return std::make_unique<NodeImpl>(std::move(root), product_);
}

std::uint32_t DocumentImpl::hash() const {
  const std::vector<std::uint8_t> bytes = plat::toUtf16LeBytes(dom_->xml());
  return hashBytes(bytes.data(), bytes.size(), 5381);
}

}  // namespace xml
