--[[
A Pandoc Lua filter: a code block of the class `vorplex` becomes the picture
the renderer draws for it, through the filter program vorplex-render (on
PATH), so the SVG is byte for byte what `vorplex --nojpg` writes.

    pandoc --lua-filter vorplex.lua notes.md -o notes.html

    ```{.vorplex alt="A shed" file="shed.svg"}
    VPFILE VERSION 2
    ...
    ```

In HTML the SVG goes inline, inside <div class="vorplex" role="img"
aria-label="...">, named by the block's `alt` (or `title`) or else the
drawing's top caption; `file="shed.svg"` (and every other output format)
writes the SVG beside the output instead and puts an image there. A
drawing the renderer refuses becomes a visible error with its line, in the
words of the checker's error that vorplex-render prints for it.
]]

local kRender = 'vorplex-render'
local kImport = 'vorplex-import'

local function is_html()
  return FORMAT:match('html') ~= nil or FORMAT == 'epub' or FORMAT == 'epub3'
end

local function escape_html(text)
  return (text:gsub('[&<>"\']', {
    ['&'] = '&amp;', ['<'] = '&lt;', ['>'] = '&gt;', ['"'] = '&quot;', ["'"] = '&#39;',
  }))
end

-- The renderer's message for a drawing it refuses: vorplex-render prints
-- it on standard error, which pandoc.pipe does not hand back, so it runs
-- once more with its standard error as its output.
local function refusal(drawing)
  local ok, message = pcall(pandoc.pipe, 'sh', { '-c', kRender .. ' 2>&1 >/dev/null' }, drawing)
  if ok then return 'vorplex-render failed' end
  return (message.output or tostring(message)):gsub('\n+$', '')
end

-- The drawing's top caption as the importer reads it back from the SVG
-- (the line `VPTXT.Top '...'` of what it writes), or ''.
local function top_caption(svg)
  local ok, drawing = pcall(pandoc.pipe, kImport, {}, svg)
  if not ok then return '' end
  for line in drawing:gmatch('[^\n]+') do
    local caption = line:match("^VPTXT%.Top '(.*)'$")
    if caption then return caption end
  end
  return ''
end

-- Where files beside the output go: the output's folder, or the current one.
local function beside_output(name)
  local output = PANDOC_STATE.output_file
  if output == nil or output == '-' then return name end
  return pandoc.path.join({ pandoc.path.directory(output), name })
end

local function failed(text)
  if is_html() then
    return pandoc.RawBlock('html',
      '<pre class="vorplex-error" role="alert">' .. escape_html(text) .. '</pre>')
  end
  return pandoc.CodeBlock(text, { class = 'vorplex-error' })
end

function CodeBlock(block)
  if not block.classes:includes('vorplex') then return nil end
  -- The drawing as a file holds it: each line ended by a line feed.
  local drawing = block.text .. '\n'
  local ok, svg = pcall(pandoc.pipe, kRender, {}, drawing)
  if not ok then
    -- "<stdin>:LINE:COLUMN: error: MESSAGE [RULE]", the checker's error for
    -- it; the line is the drawing's.
    local first = refusal(drawing):match('^[^\n]*')
    local line, message = first:match('^<stdin>:(%d+):%d+: error: (.*)$')
    return failed('vorplex block, line ' .. (line or '?') .. ' of the drawing: '
      .. (message or 'not rendered'))
  end

  local attributes = block.attributes
  local name = attributes.alt or attributes.title or top_caption(svg)
  local file = attributes.file
  if file == nil and not is_html() then
    file = 'vorplex-' .. pandoc.sha1(drawing):sub(1, 12) .. '.svg'
  end
  if file ~= nil then
    -- A plain name beside the output: never a path that climbs out of it.
    if not file:match('^[%w_][%w_%.%-]*%.svg$') then
      return failed('vorplex block: file="' .. file .. '": only a plain name ending in .svg')
    end
    local out = assert(io.open(beside_output(file), 'wb'))
    out:write(svg)
    out:close()
    return pandoc.Para({ pandoc.Image({ pandoc.Str(name) }, file, attributes.title or '',
      { class = 'vorplex' }) })
  end
  local label = name ~= '' and (' aria-label="' .. escape_html(name) .. '"') or ''
  return pandoc.RawBlock('html', '<div class="vorplex" role="img"' .. label .. '>' .. svg .. '</div>')
end
