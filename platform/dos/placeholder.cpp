// Replaced as the layer lands.
