object Form1: TForm1
  Caption = 'Demo'
end
