#pragma once
// The user's own label stock, in the template files that label programs keep: the XML format
// of glabels-data's templates (a Glabels-templates element holding Template elements), in
// files named *.template in
//   $XDG_CONFIG_HOME/libglabels/templates   ($HOME/.config/... where XDG_CONFIG_HOME is unset)
//   $HOME/.glabels
// as the format's documentation in glabels-data names them. Tagwright saves its own stock
// (brand "User") in the first.
#include <string>
#include <vector>

#include "common/Problem.h"
#include "stock/Product.h"
#include "stock/StockCatalogue.h"

namespace tagwright {

// The products of one template file. A clone (equiv) takes its original's geometry from
// those read before it in the file, or from known; paper sizes come from known. A file that is
// not well-formed XML gives no products, nor does one larger than 32 MB, with a tag or text
// longer than 64 KB (read no further than that) or with elements nested more than 16 deep; a
// template that cannot be used is left out, as is one whose brand, part, equiv or paper has
// more than kMostNameCharacters characters, whose description has more than
// kMostDescriptionCharacters or whose label has more than kMostLayouts layouts. Each file or
// template left out adds one line to messages, naming the file (the first 20 templates of a
// file by name, then one line for the rest); a text of the file that a message says back is cut
// to its first 60 characters and "…". Reading takes time in proportion to the file's size.
std::vector<Product> ReadTemplateFile(const std::string& path, const StockCatalogue& known,
                                      std::vector<std::string>& messages);

// The folders above, from the environment; a folder that cannot be named is left out.
std::vector<std::string> UserTemplateFolders();

// Adds the products of every *.template file in the folders to catalogue, folder by folder and
// file by file in name order; a user's product replaces one of the same brand and part. Gives
// a line for each file or template left out.
std::vector<std::string> LoadUserTemplates(StockCatalogue& catalogue,
                                           const std::vector<std::string>& folders = UserTemplateFolders());

// Writes the product as a template file, all at once: the old file, if any, stays whole until
// the new one is complete. Refuses (reason Output) a product that ReadTemplateFile would not
// read back.
MaybeProblem WriteTemplateFile(const Product& product, const std::string& path);

// Keeps the user's product in the first of the user's folders, creating it, as
// "User-<part>.template" (blanks and signs of the part as "_"); path is set to the file.
MaybeProblem SaveUserStock(const Product& product, std::string& path);

}  // namespace tagwright
