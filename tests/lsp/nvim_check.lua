-- Neovim's own client against vorplex-lsp: open the drawing, wait for the
-- findings, fix a line through the buffer (sent as an incremental change),
-- wait for the findings to follow, turn a rule off, and write each list
-- to $OUT.
local out = assert(io.open(os.getenv('OUT'), 'w'))
local client = vim.lsp.start_client({
  name = 'vorplex',
  cmd = { os.getenv('VORPLEX_LSP'), '--stdio' },
  root_dir = vim.fn.getcwd(),
})
vim.lsp.buf_attach_client(0, client)

local function list(label)
  out:write(label .. '\n')
  local items = vim.diagnostic.get(0)
  table.sort(items, function(a, b) return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col) end)
  for _, d in ipairs(items) do
    out:write(string.format('%d:%d-%d %d %s: %s\n', d.lnum, d.col, d.end_col, d.severity, d.source, d.message))
  end
end

local ok = vim.wait(10000, function() return #vim.diagnostic.get(0) == 2 end, 20)
list(ok and 'opened' or 'opened: timed out')
vim.api.nvim_buf_set_text(0, 1, 0, 1, 8, { 'VPSQUARE' })
ok = vim.wait(10000, function() return #vim.diagnostic.get(0) == 1 end, 20)
list(ok and 'fixed' or 'fixed: timed out')
-- A rule turned off, as a user's settings send it.
vim.lsp.get_client_by_id(client).notify('workspace/didChangeConfiguration',
  { settings = { vorplex = { disable = { 'read-as-zero' } } } })
ok = vim.wait(10000, function() return #vim.diagnostic.get(0) == 0 end, 20)
list(ok and 'read-as-zero turned off' or 'read-as-zero turned off: timed out')
vim.lsp.stop_client(client)
vim.wait(2000, function() return vim.lsp.get_client_by_id(client) == nil end, 20)
out:close()
vim.cmd('qall!')
