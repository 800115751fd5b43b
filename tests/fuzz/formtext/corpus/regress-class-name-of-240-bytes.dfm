object ForrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrUUUUUUUUUUkUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUU
  N = nil
  T = True
  Lines.Strings = (
    ''False
    'it''s joined')
  L = (
    'a b '
    ''
    @string 'x'#180s'y')
  Coll = <
    item
      Name = 'x'
    end>
  OnCreate = FormCreate
  object Timer1: TTimer
    OnTimer = Timer1Timer
  end
  inherited P: TPanel[3]
  end
end
