// Placeholder: the window back end (being written).
