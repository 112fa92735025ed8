// The dark reading style of body frames, which cannot see the application's style sheets.
export const READING_STYLE = `
:root { color-scheme: dark; }
html { background: #0B0B0C; }
body {
  box-sizing: border-box;
  max-width: 760px;
  margin: 0 auto;
  padding: 24px 28px 40px;
  background: #0B0B0C;
  color: #E8E8EA;
  font: 14px/1.6 Inter, system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans Armenian", sans-serif;
}
h1, h2, h3, h4, h5, h6 { color: #FFFFFF; line-height: 1.3; }
h1 { font-size: 22px; }
h2 { font-size: 18px; }
h3, h4, h5, h6 { font-size: 16px; }
a { color: #6E8BFF; }
code, pre { font-family: "JetBrains Mono", ui-monospace, monospace; font-size: 12.5px; }
pre { background: #141417; border: 1px solid #26262B; border-radius: 6px; padding: 10px 12px; overflow: auto; }
blockquote { margin: 0 0 0 4px; padding-left: 12px; border-left: 2px solid #3A3A42; color: #A9A9B2; }
table { border-collapse: collapse; }
th, td { border: 1px solid #26262B; padding: 4px 8px; text-align: left; vertical-align: top; }
th { background: #141417; }
:is(th, td) > p:first-child { margin-top: 0; }
:is(th, td) > p:last-child { margin-bottom: 0; }
img { max-width: 100%; height: auto; }
`;
