object Form1: TForm1
  Left = 172
  Top = -191
  Big = 1191
  Big = 100000
  Huge = 100002000000
  Caoooooooooooooooooooooooooooooooo= clWindowT06c
  D = 45000.5d
  W = 'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcaf'#233' '#8364
  B = {
    0102FF}
  N = nil
  T = True
  Lines.Strings = (
''    ''
    'it''s joined')
  L = (
    'a b '
    ''
    @string 'x'#180'y')
  Coll = <
    item
 inherited = 'x'
    end>
  OnCreate = FormCreate
  object Timer1: TTimer
    OnTimer = Timer1Timer
  end
  inherited P: TPanel[3]
  end
end
