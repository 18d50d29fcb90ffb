-- Neovim's own LSP client on tagwrt-lsp, as the README's init.lua starts
-- it: goes to two definitions, lists references, reads the diagnostics,
-- the code lenses and the outline.
-- Run by neovim.py, which names the file in TAGWRT_SOURCE; each finding
-- is a line of TAGWRT_FINDINGS, and a failure ends Neovim with status 1.
local findings = {}
local function note(text) table.insert(findings, text) end
local function finish(status)
  vim.fn.writefile(findings, os.getenv('TAGWRT_FINDINGS'))
  vim.cmd((status == 0 and 'qall!') or 'cquit! 1')
end
local function fail(text)
  note('FAIL ' .. text)
  finish(1)
end

vim.cmd('edit ' .. vim.fn.fnameescape(os.getenv('TAGWRT_SOURCE')))
local client
vim.wait(20000, function()
  client = next(vim.lsp.buf_get_clients(0))
  return client ~= nil
end, 50)
if not client then fail('no client attached to the file') end

if not vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 50) then
  fail('no diagnostics published')
end
for _, d in ipairs(vim.diagnostic.get(0)) do
  note(string.format('diagnostic %d:%d %s', d.lnum + 1, d.col, d.message))
end

-- Each jump: from the marker at (row, column) to the line it lands on.
local function jump(row, column)
  vim.api.nvim_win_set_cursor(0, { row, column })
  vim.lsp.buf.definition()
  vim.wait(10000, function()
    return vim.api.nvim_win_get_cursor(0)[1] ~= row
  end, 50)
  local cursor = vim.api.nvim_win_get_cursor(0)
  note(string.format('definition %d:%d -> %d:%d', row, column, cursor[1], cursor[2]))
end
jump(2, 5)
jump(4, 6)

vim.api.nvim_win_set_cursor(0, { 3, 0 })
local params = vim.lsp.util.make_position_params()
params.context = { includeDeclaration = true }
local replies = vim.lsp.buf_request_sync(0, 'textDocument/references', params, 10000)
if not replies or not replies[client] or not replies[client].result then
  fail('no references')
end
local lines = {}
for _, location in ipairs(replies[client].result) do
  table.insert(lines, string.format('%d:%d', location.range.start.line + 1,
                                    location.range.start.character))
end
note('references of 3:0 ' .. table.concat(lines, ' '))

-- The code lenses, as Neovim shows them at the end of each definition's
-- line.
vim.lsp.codelens.refresh()
if not vim.wait(10000, function() return #vim.lsp.codelens.get(0) > 0 end, 50) then
  fail('no code lenses')
end
local lenses = vim.lsp.codelens.get(0)
table.sort(lenses, function(a, b) return a.range.start.line < b.range.start.line end)
for _, lens in ipairs(lenses) do
  note(string.format('lens %d %s', lens.range.start.line + 1, lens.command.title))
end

-- The outline: each scope and the definitions in it.
local symbols = vim.lsp.buf_request_sync(0, 'textDocument/documentSymbol',
  { textDocument = vim.lsp.util.make_text_document_params() }, 10000)
if not symbols or not symbols[client] or not symbols[client].result then
  fail('no document symbols')
end
for _, scope in ipairs(symbols[client].result) do
  local children = {}
  for _, child in ipairs(scope.children or {}) do table.insert(children, child.name) end
  note(string.format('symbol %s: %s', scope.name, table.concat(children, ', ')))
end
finish(0)
