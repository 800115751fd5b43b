object F: TF
  Data = @bitmap 'a.bmp'
  Raw = @binary 'a.bmp'
  Lines.Strings = @lines 'a.lines'
end
