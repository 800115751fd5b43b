object F: TF
  Lines.Strings = (
    ''
    @string '  .'#180)
  Data = {
    0A0000004240}
  object T: TTimer
    OnTimer = Timer1Timer
  end
end
