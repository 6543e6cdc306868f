#pragma once

// Style of a search dialog: the list alone, or the list with its search panel.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
